/*
 * Turns JSON values into single lines of text, appends them to a file that is opened anew for each
 * line, and reads such a file back.
 */
#include "platform/services/analytics/JsonLines.hpp"

#include <fstream>

#include "platform/engine/Log.hpp"

namespace engine {

void JsonLinesFile::SetPath(std::string path) {
  path_ = std::move(path);
  warned_ = false;
}

bool JsonLinesFile::Append(const nlohmann::json& line) {
  // Indent -1 keeps the record on one line, and the replace handler puts a substitute character in
  // place of invalid UTF-8, where the default handler would throw.
  return AppendText(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

bool JsonLinesFile::Append(const nlohmann::ordered_json& line) {
  return AppendText(line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

bool JsonLinesFile::AppendText(const std::string& text) {
  if (path_.empty()) return false;
  std::ofstream out(path_, std::ios::app);
  if (out) out << text << "\n";
  if (out) return true;
  if (!warned_) {
    warned_ = true;
    Log::Warning("{}: cannot append to {}", what_, path_);
  }
  return false;
}

std::vector<nlohmann::json> JsonLinesFile::Read(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  std::string text;
  // A file that cannot be opened ends the loop at once, which gives an empty list.
  while (std::getline(in, text)) {
    auto line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_discarded()) lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace engine
