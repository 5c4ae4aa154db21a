// The table of designs every front end must draw alike (data/sheet_designs.tsv): each a name and
// the kevris-cli sheet options that make it.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace kevris::testing {

struct SheetDesign {
  std::string name;
  std::vector<std::string> options;
};

inline std::vector<SheetDesign> SheetDesigns() {
  const std::string data = KEVRIS_TEST_DATA;
  std::ifstream file(data + "/sheet_designs.tsv");
  std::vector<SheetDesign> designs;
  for (std::string line; std::getline(file, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> cells;
    for (std::size_t start = 0;;) {
      const std::size_t tab = line.find('\t', start);
      std::string cell = line.substr(start, tab - start);
      if (const std::size_t at = cell.find("@DATA@"); at != std::string::npos)
        cell.replace(at, 6, data);
      cells.push_back(cell);
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    designs.push_back({cells[0], {cells.begin() + 1, cells.end()}});
  }
  return designs;
}

}  // namespace kevris::testing
