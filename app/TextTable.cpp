#include "app/TextTable.h"

#include <unordered_map>

namespace vorla {

namespace {
std::unordered_map<std::string, std::string>& Table() {
    static std::unordered_map<std::string, std::string> table;
    return table;
}
} // namespace

const std::string& Text(const std::string& key) {
    static const std::string empty;
    const auto& t = Table();
    const auto it = t.find(key);
    return it == t.end() ? empty : it->second;
}

void SetText(const std::string& key, const std::string& value) { Table()[key] = value; }

void ClearTexts() { Table().clear(); }

} // namespace vorla
