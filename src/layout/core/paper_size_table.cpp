/*
 * Looks up a paper by its list index and gives its size in points, with the sides exchanged for
 * landscape.
 */
#include "layout/core/paper_size_table.h"

#include <stdexcept>
#include <string>

namespace velliro {

PageSize PaperPage(int paper_index, bool landscape) {
  // The index is checked before the table is read, so a stored index outside the list throws
  // instead of reading past the end.
  if (paper_index < 0 || paper_index >= static_cast<int>(PaperSizeTable.size())) {
    throw std::out_of_range("Paper index " + std::to_string(paper_index) + " is out of range.");
  }
  const PaperSize& paper = PaperSizeTable[static_cast<std::size_t>(paper_index)];
  // Landscape only exchanges the stored sides, so a paper stored wider than high comes out high.
  if (landscape) return {paper.height, paper.width};
  return {paper.width, paper.height};
}

}  // namespace velliro
