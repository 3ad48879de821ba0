#pragma once
// An append-only file of JSON lines (one object per line) shared by the reporting services. A write that
// fails is logged once per file and never stops the caller. Main thread only.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class JsonLinesFile {
 public:
  explicit JsonLinesFile(std::string what) : what_(std::move(what)) {}

  // Empty: nothing is written.
  void SetPath(std::string path);
  const std::string& path() const { return path_; }
  // False when the line could not be written (or no file is set).
  bool Append(const nlohmann::json& line);
  // Keeps the order in which the line's keys were set.
  bool Append(const nlohmann::ordered_json& line);

  // Every line of the file that parses as JSON, in order; damaged lines are skipped.
  static std::vector<nlohmann::json> Read(const std::string& path);

 private:
  bool AppendText(const std::string& text);

  std::string what_;
  std::string path_;
  bool warned_ = false;
};

}  // namespace engine
