#include "hints/HintTexts.h"

namespace hints {

namespace {

struct PageText {
    const char* ja;
    const char* en;
};

const PageText kFullHouse[] = {
    {"薄緑で強調された部分に「フルハウス」で数字が確定する箇所があります。\n「フルハウス」とは数独解法のひとつです。次ページから具体的に説明します。",
     "There is a place where the figure is confirmed with \"Full House\" in the part highlighted with light green."},
    {"薄緑部分に入っていない数字はひとつだけです。",
     "There is only one number not in the light green part."},
    {"確定する数字を入れました。",
     "A number to be fixed was entered."},
};
const PageText kHiddenSingle[] = {
    {"薄緑で強調された部分に「隠れたシングル」で数字が確定する箇所があります。\n「隠れたシングル」とは数独解法のひとつです。次ページから具体的に説明します。",
     "There is a place where the figure is confirmed with \"Hidden Single\" in the part highlighted with light green."},
    {"強調された数字を入れることができるのは1箇所のみです。",
     "Only one place can contain the emphasized number."},
    {"赤Xの位置に強調された数字は入りません。",
     "The number emphasized at red X position does not enter."},
    {"「隠れたシングル」で確定する数字を入れました。",
     "A number to be confirmed with \"Hidden Singles\" was entered."},
};
const PageText kNakedSingle[] = {
    {"薄青で強調された箇所に「裸のシングル」で数字を入れることができます。\n「裸のシングル」とは数独解法のひとつです。次ページから具体的に説明します。",
     "There is a place where the figure is confirmed with \"Naked Single\" in the part highlighted with light blue."},
    {"黄色で強調された部分に無い数字が薄青の箇所に入ります。",
     "A number that is not in the part highlighted by yellow goes into a light blue part."},
    {"「裸のシングル」で確定する数字を入れました。",
     "A number to be confirmed with \"Naked Singles\" was entered."},
};
const PageText kLockedCandidates[] = {
    {"薄緑で強調された箇所の数字から「ロックされた候補」があります。",
     "There is a \"Locked Candidates\" in a place highlighted with light green."},
    {"強調された数字が他の候補数字をロックしています。",
     "There are \"Locked Candidatess\" with emphasized numbers."},
    {"赤Xの候補数字は赤丸の数字からロックされています。",
     "Candidate number of red X is locked from the number of red circle."},
    {"ロックされた候補数字を削除しました。",
     "Locked candidate digits have been deleted."},
};
const PageText kXWing[] = {
    {"薄緑で強調された箇所に「X-ウィング」があります。",
     "There is a \"X-Wing\" in a place highlighted in light green."},
    {"強調された数字に「X-ウィング」があります。",
     "There are \"X-Wing\" in emphasized numbers."},
    {"赤Xの候補数字は削除されます。",
     "Candidate numbers of red X will be deleted."},
    {"候補数字を削除しました。",
     "The candidate numbers have been deleted."},
};
const PageText kNakedPairs[] = {
    {"薄緑で強調された箇所に「裸のペア」があります。",
     "There is a \"Naked Pair\" in a place highlighted in light green."},
    {"強調された数字に「裸のペア」があります。",
     "There are \"Naked Pair\" in emphasized numbers."},
    {"赤Xの候補数字は削除されます。",
     "Candidate numbers of red X will be deleted."},
    {"候補数字を削除しました。",
     "The candidate numbers have been deleted."},
};
const PageText kHiddenPairs[] = {
    {"薄緑で強調された箇所に「隠れたペア」があります。",
     "There is a \"Hidden Pair\" in a place highlighted in light green."},
    {"強調された数字に「隠れたペア」があります。",
     "There are \"Hidden Pair\" in emphasized numbers."},
    {"赤Xの候補数字は削除されます。",
     "Candidate numbers of red X will be deleted."},
    {"候補数字を削除しました。",
     "The candidate numbers have been deleted."},
};
const PageText kNakedTriples[] = {
    {"薄緑で強調された箇所に「裸のトリプル」があります。",
     "There is a \"Naked Triple\" in a place highlighted in light green."},
    {"強調された数字に「裸のトリプル」があります。",
     "There are \"Naked Triple\" in emphasized numbers."},
    {"赤Xの候補数字は削除されます。",
     "Candidate numbers of red X will be deleted."},
    {"候補数字を削除しました。",
     "The candidate numbers have been deleted."},
};
const PageText kHiddenTriples[] = {
    {"薄緑で強調された箇所に「隠れたトリプル」があります。",
     "There is a \"Hidden Triple\" in a place highlighted in light green."},
    {"強調された数字に「隠れたトリプル」があります。",
     "There are \"Hidden Triple\" in emphasized numbers."},
    {"赤Xの候補数字は削除されます。",
     "Candidate numbers of red X will be deleted."},
    {"候補数字を削除しました。",
     "The candidate numbers have been deleted."},
};

struct Technique {
    const PageText* pages;
    int count;
};

template <int N>
constexpr Technique pagesOf(const PageText (&p)[N]) {
    return {p, N};
}

// By technique code 1..9.
const Technique kTechniques[10] = {
    {nullptr, 0},
    pagesOf(kFullHouse),
    pagesOf(kHiddenSingle),
    pagesOf(kNakedSingle),
    pagesOf(kLockedCandidates),
    pagesOf(kNakedPairs),
    pagesOf(kHiddenPairs),
    pagesOf(kXWing),
    pagesOf(kNakedTriples),
    pagesOf(kHiddenTriples),
};

}  // namespace

int pageCount(int type) { return type >= 1 && type <= 9 ? kTechniques[type].count : 0; }

void appendPages(int type, bool jpn, std::vector<std::string>& pages) {
    for (int k = 0; k < pageCount(type); ++k) {
        const PageText& p = kTechniques[type].pages[k];
        pages.emplace_back(jpn ? p.ja : p.en);
    }
}

}  // namespace hints
