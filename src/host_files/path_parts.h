#pragma once
#include <string_view>

// A host path split at its last '/': the directory ("" when the path names
// none, "/" for the root) and the name after it.
struct PathParts {
  std::string_view Directory;
  std::string_view Name;
};

constexpr PathParts SplitPath(std::string_view path) {
  size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {{}, path};
  return {path.substr(0, slash == 0 ? 1 : slash), path.substr(slash + 1)};
}
