/*
 * Assembles the report page as one string: a fixed skeleton with empty boxes, the result as JSON,
 * the script that fills the boxes from it, and the pictures in packed groups. Html makes one nonce
 * and puts it both in the page's content policy and on the script tag; the two must agree, or the
 * browser will not run the script. The outcome list and the group size travel inside the JSON, so
 * the script goes by the same order and numbers as this code. Text from the rigs enters through
 * ScriptJson or PackedText, never straight into the markup.
 */
#include "tools/touchrig/ReportPage.h"

#include <algorithm>
#include <random>

#include "tools/touchrig/PackedText.h"
#include "tools/touchrig/ReportAssets.h"
#include "tools/touchrig/SiteCheck.h"

namespace touchrig {
namespace {

using Json = nlohmann::ordered_json;

// A fresh nonce per page, so that no rig can name the one its page trusts.
std::string Nonce() {
  std::random_device random;
  std::string nonce;
  constexpr const char* kDigits = "0123456789abcdef";
  // The generator's range is a power of two, so the remainder by 16 favours no digit; 32 digits of
  // 4 bits make 128 bits.
  for (int i = 0; i < 32; ++i) nonce += kDigits[random() % 16];
  return nonce;
}

// The outcomes' names for the page's badges and cards.
Json Outcomes() {
  // Matched by index with kKeys and kWords, so a new outcome needs its short name at the same
  // place. Too few names would still compile and leave null pointers at the end of the array.
  static constexpr std::array<const char*, SiteCheck::kOutcomes> kShort = {
      "aligned", "wrong display", "unanswered", "driver fault", "drift", "lint", "unusable"};
  Json outcomes = Json::array();
  for (size_t k = 0; k < SiteCheck::kOutcomes; ++k) {
    // The position in this array becomes the outcome's bit in the script and its k0 to k6 class in
    // the style.
    outcomes.push_back(
        {{"key", SiteCheck::kKeys[k]}, {"words", SiteCheck::kWords[k]}, {"short", kShort[k]}});
  }
  return outcomes;
}

}  // namespace

std::string ReportPage::ScriptJson(const Json& json) {
  // Written without line breaks to keep the page small. With the replace handler, bytes that are
  // not valid UTF-8 become the replacement character; the default handler would throw and lose the
  // whole report for one odd name.
  const std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string out;
  // Room for some growth, as an escaped '<' takes six bytes in place of one: a<b goes from 3 bytes
  // to 8.
  out.reserve(text.size() + text.size() / 16);
  // '<' only occurs inside strings, where \u003c reads the same.
  for (const char c : text) {
    // Left as it is, a "</script>" inside a rig's text would end the JSON element early, and the
    // rest would be read as markup.
    if (c == '<') {
      out += "\\u003c";
    } else {
      out += c;
    }
  }
  return out;
}

// pictures[i] has to belong to entry i of the result's sites, since the script pairs them by index
// alone. An empty string leaves that row without a picture, and a result without "sites" makes
// at() throw.
std::string ReportPage::Html(const Json& result, const std::vector<std::string>& pictures) {
  const std::string nonce = Nonce();
  Json data = result;
  data["outcomes"] = Outcomes();
  data["picture_group"] = kPictureGroup;
  const size_t sites = result.at("sites").size();
  // The policy blocks what it does not list: pictures may come only from data: addresses, and only
  // the script with the nonce runs. The data-key values must match the names in the script's
  // sortKeys, and the five headings the five grid columns of the style. The JSON element stands
  // before the script, which reads it as soon as it runs.
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; img-src data:; "
      "style-src 'unsafe-inline'; script-src 'nonce-" +
      nonce +
      "'\">\n<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Touch screen fleet: " +
      std::to_string(sites) + (sites == 1 ? " site" : " sites") + "</title>\n<style>" +
      ReportAssets::kStyle +
      "</style>\n</head>\n<body>\n<header><h1>Touch screen fleet: " + std::to_string(sites) +
      (sites == 1 ? " site" : " sites") +
      "</h1><p class=\"sub\">Pelmar's load at two logons at every site, and a lint of the site's "
      "configuration file. Open a row for its findings and the desktop picture.</p>"
      "<p class=\"sub\" id=\"folder\"></p></header>\n"
      "<noscript><p>This report needs JavaScript to show its sites.</p></noscript>\n"
      "<section id=\"summary\" aria-label=\"summary\"><div><h2>Sites by outcome</h2>"
      "<div id=\"outcomes\"></div></div><div id=\"hardware\"></div></section>\n"
      "<div id=\"bar\"><div id=\"controls\"><label>Outcome <select id=\"filter\"></select></label>"
      "<label>Site <input id=\"search\" type=\"search\" placeholder=\"part of its name\"></label>"
      "<span id=\"count\" role=\"status\"></span></div>\n"
      "<div id=\"head\" class=\"head\" role=\"row\">"
      "<div role=\"columnheader\" data-key=\"site\" "
      "aria-sort=\"ascending\"><button>Site</button></div>"
      "<div role=\"columnheader\" data-key=\"outcome\" "
      "aria-sort=\"none\"><button>Outcome</button></div>"
      "<div role=\"columnheader\" data-key=\"displays\" aria-sort=\"none\" "
      "class=\"num\"><button>Displays</button></div>"
      "<div role=\"columnheader\" data-key=\"screens\" "
      "aria-sort=\"none\"><button>Screens</button></div>"
      "<div role=\"columnheader\" data-key=\"findings\" "
      "aria-sort=\"none\"><button>Findings</button></div>"
      "</div></div>\n<div id=\"table\" role=\"table\" aria-label=\"sites\"><div id=\"rows\" "
      "role=\"rowgroup\"></div>"
      "<button id=\"more\" type=\"button\" hidden></button></div>\n"
      "<script type=\"application/json\" id=\"report-data\">" +
      ScriptJson(data) + "</script>\n<script nonce=\"" + nonce + "\">" + ReportAssets::kScript +
      "</script>\n";
  // After the script, so that the table shows before they are read: the pictures in groups of
  // kPictureGroup, each group packed, unpacked when one of its rows is first opened.
  for (size_t first = 0; first < pictures.size(); first += kPictureGroup) {
    // The last group may be short: with groups of 50, 120 pictures would give g0 and g1 with 50
    // each and g2 with 20.
    const size_t end = std::min(pictures.size(), first + kPictureGroup);
    // Round brackets matter here: with braces the JSON library could take the vector as the single
    // element of an outer array, and the script would find a list where it expects a picture.
    const Json group(std::vector<std::string>(pictures.begin() + static_cast<std::ptrdiff_t>(first),
                                              pictures.begin() + static_cast<std::ptrdiff_t>(end)));
    // The script undoes base64 and then raw deflate, so Pack has to produce just that. Base64 has
    // no '<', which is why this dump does not need ScriptJson. The browser does not run a script
    // element of this type, so it needs no nonce.
    html += "<script type=\"application/octet-stream\" id=\"g" +
            std::to_string(first / kPictureGroup) + "\">" +
            PackedText::Pack(group.dump(-1, ' ', false, Json::error_handler_t::replace)) +
            "</script>\n";
  }
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace touchrig
