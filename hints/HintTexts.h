// The pages of the nine hint explanations: which texts of the string table each
// technique shows, in order.
#pragma once

#include <string>
#include <vector>

namespace hints {

// Appends the pages of technique `type` (1..9) in the interface language;
// nothing for any other code.
void appendPages(int type, bool jpn, std::vector<std::string>& pages);
// Number of pages of technique `type`: 3 for Full House and Naked Single, 4 for
// the others, 0 for codes outside 1..9.
int pageCount(int type);

}  // namespace hints
