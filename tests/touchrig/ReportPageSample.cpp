// Writes a fleet report page of N sites without N runs of Pelmar: the rigs given are checked
// once each, and their results (findings, pictures) are dealt out to N sites of distinct names.
// usage: report_page_sample N OUT.html RIG.json...
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "tools/touchrig/FleetReport.h"
#include "tools/touchrig/ReportPage.h"

int main(int argc, char** argv) {
  size_t count = 0;
  const std::string_view given = argc > 1 ? argv[1] : "";
  if (argc < 4 ||
      std::from_chars(given.data(), given.data() + given.size(), count).ec != std::errc()) {
    std::cerr << "usage: report_page_sample N OUT.html RIG.json...\n";
    return 2;
  }
  const std::vector<touchrig::SiteCheck> checked =
      touchrig::FleetReport::CheckAll({argv + 3, argv + argc}, nullptr);
  std::vector<touchrig::SiteCheck> sites;
  std::vector<std::string> pictures;
  for (size_t i = 0; i < count; ++i) {
    touchrig::SiteCheck site = checked[i % checked.size()];
    site.rig = "fleet/site-" + std::to_string(i) + "-" +
               std::filesystem::path(site.rig).filename().string();
    pictures.push_back(site.picture);
    sites.push_back(std::move(site));
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << touchrig::ReportPage::Html(touchrig::FleetReport::Result(sites), pictures);
  return out ? 0 : 1;
}
