/*
 * Orders a day's standings and writes them, along with the site's other pages, as HTML or JSON
 * text. makeRanking sorts the standings and keeps the top rows and the longest streaks, and
 * rankPageParts renders that Ranking without a highlight. rankPage then joins the pieces for one
 * viewer, rendering afresh the rows that isViewer picks out. It matches rows by index, so the
 * parts must come from the same Ranking and language it is given. Player names pass through
 * htmlEscape or jsonString on their way out.
 */
#include "server/Pages.h"

#include <algorithm>
#include <cstdio>

namespace server {

void rankStandings(std::vector<Standing>* standings) {
    std::stable_sort(standings->begin(), standings->end(), [](const Standing& a, const Standing& b) {
        if (a.nClear != b.nClear) return a.nClear > b.nClear;
        // A bestTime of 0 stands for no time and, compared as a number, would beat each real one.
        // Whether there is a time is therefore settled first: with equal clears, 600 comes before
        // 900 and both come before 0.
        bool aTime = a.bestTime > 0, bTime = b.bestTime > 0;
        if (aTime != bTime) return aTime;
        if (a.bestTime != b.bestTime) return a.bestTime < b.bestTime;
        if (a.longestStreak != b.longestStreak) return a.longestStreak > b.longestStreak;
        if (a.updated != b.updated) return a.updated < b.updated;
        return a.userid < b.userid;
    });
}

Ranking makeRanking(std::vector<Standing> standings) {
    Ranking r;
    rankStandings(&standings);
    r.players = static_cast<int64_t>(standings.size());
    // Positions are sorted here instead of the standings, which must stay in ranking order for the
    // rows. A smaller position is a better rank, so it also serves as the last tie-break.
    std::vector<size_t> streaks;
    for (size_t i = 0; i < standings.size(); ++i)
        if (standings[i].longestStreak > 0) streaks.push_back(i);
    auto longer = [&](size_t a, size_t b) {
        const Standing &x = standings[a], &y = standings[b];
        if (x.longestStreak != y.longestStreak) return x.longestStreak > y.longestStreak;
        if (x.curStreak != y.curStreak) return x.curStreak > y.curStreak;
        return a < b;
    };
    size_t keep = std::min(streaks.size(), kStreakRowsShown);
    // Only the first keep positions need an order: of 250 streaks, the best 10 are brought to the
    // front. keep is never above the size, so the middle iterator stays in range when there are
    // few streaks or none.
    std::partial_sort(streaks.begin(), streaks.begin() + static_cast<std::ptrdiff_t>(keep), streaks.end(), longer);
    // Copied before the list is cut and moved below, since a position may lie past the top rows:
    // the player ranked 140th can hold the longest streak.
    for (size_t k = 0; k < keep; ++k) r.streaks.push_back(standings[streaks[k]]);
    standings.resize(std::min(standings.size(), kRankRowsShown));
    r.rows = std::move(standings);
    return r;
}

// Reads the input one character at a time, so the '&' of an entity just written is not escaped
// again. A text must pass through once only; a second pass would make the entities themselves
// visible.
std::string htmlEscape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    // As unsigned values the bytes of multi-byte UTF-8 are 0x80 and up and are copied through. As
    // signed chars they would be negative, fall under the < 0x20 test and be escaped one by one.
    // buf needs 7 of its 8 bytes: backslash, 'u', four hex digits and the terminator.
    for (unsigned char c : text) {
        char buf[8];
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == '<' || c == '>' || c == '&') {
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

bool wantsJapanese(const std::string& acceptLanguage, const std::string& lang) {
    if (lang == "ja") return true;
    if (lang == "en") return false;
    // The first tag the browser lists is the one it prefers most, as
    // browsers send them; a weight-ordered list would rarely differ.
    size_t start = acceptLanguage.find_first_not_of(" \t");
    if (start == std::string::npos) return false;
    // Two letters are enough for a tag with a region: "ja-JP,en;q=0.8" gives "ja". substr stops at
    // the end of the text, so a single letter is no error.
    std::string first = acceptLanguage.substr(start, 2);
    return first == "ja" || first == "JA" || first == "Ja";
}

std::string minSec(int64_t seconds) {
    // A negative value would put a minus sign in both numbers, so it is shown as 0:00. 725 gives
    // 12:05 and 3725 gives 62:05.
    if (seconds < 0) seconds = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld:%02lld", static_cast<long long>(seconds / 60), static_cast<long long>(seconds % 60));
    return buf;
}

std::string rankJson(const std::vector<Standing>& ranked) {
    // The order is that of the vector, so a caller sorts first. An empty one still gives a valid
    // array. The viewer field that isViewer compares is not written out.
    std::string out = "[";
    for (size_t i = 0; i < ranked.size(); ++i) {
        const Standing& s = ranked[i];
        if (i) out += ",";
        out += "\n{\"userName\":" + jsonString(s.userName) + ",\"userid\":" + std::to_string(s.userid) +
               ",\"curStreak\":" + std::to_string(s.curStreak) + ",\"longestStreak\":" + std::to_string(s.longestStreak) +
               ",\"nClear\":" + std::to_string(s.nClear) + ",\"totalTime\":" + std::to_string(s.totalTime) +
               ",\"bestTime\":" + std::to_string(s.bestTime) + "}";
    }
    return out + "\n]\n";
}

// Both the number and the identifier must agree, so a matching userid alone highlights nothing.
// The default userid of -1 matches no standing, and an empty id matches only standings whose
// viewer is empty too.
bool isViewer(const Standing& s, const Viewer& v) { return v.userid >= 0 && s.userid == v.userid && s.viewer == v.id; }

namespace {

// One style sheet for every page: a column that fits a phone, wider on a desktop.
const char kStyle[] =
    "<style>"
    "body{font-family:system-ui,-apple-system,'Hiragino Sans','Noto Sans CJK JP',sans-serif;margin:0;"
    "background:#f4f1ea;color:#222;line-height:1.5}"
    "main{max-width:760px;margin:0 auto;padding:16px}"
    "h1{font-size:1.6em;margin:.4em 0}h2{font-size:1.2em;margin:1.2em 0 .4em}"
    "table{width:100%;border-collapse:collapse;background:#fff;font-size:.95em}"
    "th,td{padding:6px 8px;border-bottom:1px solid #ddd;text-align:right;white-space:nowrap}"
    "th:nth-child(2),td:nth-child(2){text-align:left;white-space:normal;overflow-wrap:anywhere;min-width:6em}"
    "th{background:#3b5a7a;color:#fff;font-weight:600;white-space:normal;font-size:.9em}"
    "tr.me td{background:#ffe08a;font-weight:700}"
    ".rule,.note{color:#555;font-size:.9em}.gap td{text-align:center;color:#888}"
    "a{color:#1f5fa8}nav a{margin-right:1em}"
    "section{background:#fff;padding:8px 16px;margin:12px 0;border-radius:8px}"
    "@media (max-width:480px){main{padding:10px}th,td{padding:5px 3px;font-size:.85em}th{font-size:.75em}}"
    "</style>";

// Opens the body and main elements that kFoot closes, so a page is built as head, content, kFoot.
// The title is escaped here and must come in as plain text.
std::string head(const std::string& title, bool japanese) {
    return std::string("<!DOCTYPE html>\n<html lang=\"") + (japanese ? "ja" : "en") +
           "\"><head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
           "<title>" + htmlEscape(title) + "</title>" + kStyle + "</head><body><main>";
}

const char kFoot[] = "</main></body></html>\n";


// Writes six cells in the order of the column titles in rankPageParts; the colspan of the gap row
// in rankPage counts them too, so a new column means changing all three. The class me is the one
// kStyle colours.
std::string rankRow(size_t place, const Standing& s, bool me, bool japanese) {
    const char* days = japanese ? "日" : "";
    std::string best = s.bestTime > 0 ? minSec(s.bestTime) : "N/A";
    return std::string("<tr") + (me ? " class=\"me\"" : "") + "><td>" + std::to_string(place) + "</td><td>" +
           htmlEscape(s.userName) + (me ? (japanese ? " (あなた)" : " (you)") : "") + "</td><td>" +
           std::to_string(s.nClear) + "</td><td>" + best + "</td><td>" + std::to_string(s.curStreak) + days +
           "</td><td>" + std::to_string(s.longestStreak) + days + "</td></tr>\n";
}

} // namespace

namespace {

// Four cells, longest streak before current, the reverse of rankRow. The viewer's row is marked by
// colour alone, without a word after the name.
std::string streakRow(size_t place, const Standing& s, bool me, bool japanese) {
    const char* days = japanese ? "日" : "";
    return std::string("<tr") + (me ? " class=\"me\"" : "") + "><td>" + std::to_string(place) + "</td><td>" +
           htmlEscape(s.userName) + "</td><td>" + std::to_string(s.longestStreak) + days + "</td><td>" +
           std::to_string(s.curStreak) + days + "</td></tr>\n";
}

} // namespace

// The page is cut where rows go, so each table spans two pieces: head opens the ranking's table
// and middle closes it, middle opens the streaks' table and tail closes it. The test for opening
// and the test for closing must stay the same, or an empty list would leave an unmatched tag.
RankPageParts rankPageParts(const Ranking& ranking, const std::string& day, bool japanese) {
    const std::vector<Standing>& ranked = ranking.rows;
    const int64_t players = ranking.players;
    RankPageParts p;
    std::string& out = p.head;
    out = head(japanese ? "Puzzora Sudoku ランキング" : "Velvane Sudoku ranking", japanese);
    out += "<h1>" + std::string(japanese ? "今日のランキング" : "Today's ranking") + "</h1>";
    out += "<p class=\"note\">" + htmlEscape(day) + (japanese ? " ・ " : " · ") + std::to_string(players) +
           (japanese ? " 人" : (players == 1 ? " player" : " players")) + "</p>";
    out += std::string("<p class=\"rule\">") +
           (japanese ? "並び順: クリア回数（10問すべて解いた日数）の多い順、同じなら最小合計タイムの短い順、"
                       "それも同じなら最長連続記録の長い順、最後に先に送った順です。"
                     : "Order: most clear count (days with all ten questions solved) first; then the shorter "
                       "best total time; then the longer longest streak; then whoever posted first.") +
           "</p>";
    if (ranked.empty()) {
        out += std::string("<p>") + (japanese ? "まだ今日の記録はありません。" : "No one has posted today yet.") + "</p>";
    } else {
        out += japanese
                   ? "<table><tr><th>順位</th><th>名前</th><th>クリア回数</th><th>最小合計タイム</th><th>現在の連続記録</th><th>最長連続記録</th></tr>\n"
                   : "<table><tr><th>#</th><th>Name</th><th>Clear count</th><th>Best total time</th><th>Current streak</th><th>Longest streak</th></tr>\n";
        // Rendered with me false so that the pieces suit whoever is looking; rankPage swaps in a
        // highlighted version where needed. Places count from 1, the index from 0.
        for (size_t i = 0; i < ranked.size(); ++i) p.rows.push_back(rankRow(i + 1, ranked[i], false, japanese));
    }
    std::string& mid = p.middle;
    if (!ranked.empty()) mid += "</table>";
    mid += "<h2>" + std::string(japanese ? "最長連続記録" : "Longest streaks") + "</h2>";
    if (ranking.streaks.empty()) {
        mid += std::string("<p>") + (japanese ? "まだありません。" : "None yet.") + "</p>";
    } else {
        mid += std::string("<table><tr><th>#</th><th>") + (japanese ? "名前" : "Name") + "</th><th>" +
               (japanese ? "最長連続記録" : "Longest streak") + "</th><th>" + (japanese ? "現在の連続記録" : "Current streak") +
               "</th></tr>\n";
        for (size_t i = 0; i < ranking.streaks.size(); ++i)
            p.streakRows.push_back(streakRow(i + 1, ranking.streaks[i], false, japanese));
    }
    std::string& tail = p.tail;
    if (!ranking.streaks.empty()) tail += "</table>";
    tail += std::string("<p><nav><a href=\"../\">") + (japanese ? "Puzzora Sudoku のサイトへ" : "The game's site") +
            "</a><a href=\"../play/\">" + (japanese ? "ブラウザで遊ぶ" : "Play in the browser") + "</a></nav></p>";
    tail += kFoot;
    return p;
}

std::string rankPage(const Ranking& ranking, const RankPageParts& p, const Viewer& viewer,
                     const std::vector<ViewerRow>& below, bool japanese) {
    const std::vector<Standing>& ranked = ranking.rows;
    std::string out;
    // 200 bytes a row is an estimate that only saves reallocations; the string still grows when
    // rows are longer.
    out.reserve(p.head.size() + p.middle.size() + p.tail.size() + 200 * (p.rows.size() + p.streakRows.size() + 2));
    out += p.head;
    for (size_t i = 0; i < p.rows.size(); ++i)
        out += isViewer(ranked[i], viewer) ? rankRow(i + 1, ranked[i], true, japanese) : p.rows[i];
    // The viewer's own rows further down follow the top, after a gap. (They
    // are read after the top, so a post in between may have moved one up
    // into it; it is shown all the same.)
    bool gap = false;
    // These rows are taken to be the viewer's and highlighted without asking isViewer. They go
    // into the table that p.head opened, so they need at least one top row before them. The flag
    // writes the gap row once, and not at all when below is empty.
    for (const ViewerRow& v : below) {
        if (!gap) out += "<tr class=\"gap\"><td colspan=\"6\">…</td></tr>\n";
        gap = true;
        out += rankRow(static_cast<size_t>(v.place), v.standing, true, japanese);
    }
    out += p.middle;
    for (size_t i = 0; i < p.streakRows.size(); ++i)
        out += isViewer(ranking.streaks[i], viewer) ? streakRow(i + 1, ranking.streaks[i], true, japanese) : p.streakRows[i];
    out += p.tail;
    return out;
}

// The text goes out as written, so anything added must already be valid HTML. The links are
// relative to the site's address, with rank.php one directory down, which is why the ranking page
// leads back with "../".
std::string sitePage(bool japanese) {
    std::string out = head(japanese ? "Puzzora Sudoku" : "Velvane Sudoku", japanese);
    if (japanese) {
        out += "<h1>Puzzora Sudoku</h1>"
               "<p>9×9 の数独。100 パック 9,874 問の収録問題、難易度を選んで作る問題、"
               "毎日同じ 10 問のデイリー問題、その日のチャレンジ。</p>"
               "<nav><a href=\"play/\">ブラウザで遊ぶ</a><a href=\"form/rank.php\">今日のランキング</a>"
               "<a href=\"?lang=en\">English</a></nav>"
               "<section id=\"HowToPlay\"><h2>遊び方</h2>"
               "<p>各行、各列、太線で囲まれた 3×3 の各ブロックに 1 から 9 の数字が一つずつ入るように、"
               "空いているマスを埋めます。</p><ul>"
               "<li>数字ボタンを押してからマスを押すか、マスを押してから数字ボタンを押すと数字が入ります。</li>"
               "<li>メモボタンで候補の数字を小さく書き込めます。マスを長押しするとそのマスの候補がすべて入ります。</li>"
               "<li>取り消しとやり直しのボタンで手を戻したり進めたりできます。</li>"
               "<li>ヒントは次に使える解き方の名前を教え、盤面の上で説明してから実行します。"
               "チェックは間違いを探します。どちらもコインを使います。</li>"
               "<li>デイリー問題の 10 問をすべて解くとクリア回数と連続記録が増えます。"
               "ランキングボタンで記録を送り、今日のランキングを見られます。</li></ul></section>";
    } else {
        out += "<h1>Velvane Sudoku</h1>"
               "<p>Sudoku on a 9 × 9 board: 9,874 built-in puzzles in 100 packs, puzzles made on the spot "
               "to the level you choose, ten daily questions that are the same for everyone, and a daily challenge.</p>"
               "<nav><a href=\"play/\">Play in the browser</a><a href=\"form/rank.php\">Today's ranking</a>"
               "<a href=\"?lang=ja\">日本語</a></nav>"
               "<section id=\"HowToPlay\"><h2>How to play</h2>"
               "<p>Fill the empty cells so that every row, every column and every 3 × 3 block framed by "
               "the thick lines holds each digit 1 to 9 exactly once.</p><ul>"
               "<li>Tap a number and then cells, or a cell and then a number, to place a digit.</li>"
               "<li>The memo button writes small candidate marks; a long touch on an empty cell fills in its candidates.</li>"
               "<li>Undo and redo step back and forward through your moves.</li>"
               "<li>A hint names the next technique that works and shows it on the board before it is applied; "
               "check looks for mistakes. Both cost coins.</li>"
               "<li>Solving all ten daily questions adds to your clear count and your streak; the rank button "
               "posts your record and opens today's ranking.</li></ul></section>";
    }
    return out + kFoot;
}

std::string errorPage(int status, bool japanese) {
    std::string what;
    switch (status) {
    case 404: what = japanese ? "ページが見つかりません。" : "There is no such page."; break;
    case 405: what = japanese ? "この方法では開けません。" : "This page cannot be opened that way."; break;
    case 413: what = japanese ? "送られた内容が大きすぎます。" : "What was sent is too large."; break;
    case 429: what = japanese ? "送信が多すぎます。少し待ってからもう一度どうぞ。" : "Too many posts. Please wait a moment and try again."; break;
    case 503: what = japanese ? "ただいま記録を保存できません。" : "Records cannot be saved just now."; break;
    default: what = japanese ? "リクエストを処理できませんでした。" : "The request could not be handled."; break;
    }
    // The link is absolute because an error can arise at any depth of the address, where a
    // relative one would lead elsewhere. what holds one of the fixed texts above, so it goes in
    // without htmlEscape.
    return head(std::to_string(status), japanese) + "<h1>" + std::to_string(status) + "</h1><p>" + what +
           "</p><p><a href=\"/games/Sudoku/\">" + (japanese ? "Puzzora Sudoku のサイトへ" : "The game's site") + "</a></p>" + kFoot;
}

} // namespace server
