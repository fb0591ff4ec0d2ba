// The JSON library as the server uses it: parsing that never throws,
// output that replaces bytes that are no UTF-8, and look-ups that give
// null for a member that is missing or of another type.
#ifndef VORPLEX_LSP_JSON_H_
#define VORPLEX_LSP_JSON_H_

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace vplsp {

using Json = nlohmann::json;

// The value `text` holds; a discarded value (is_discarded()) for text that
// is no JSON.
inline Json parseJson(std::string_view text) {
  return Json::parse(text.begin(), text.end(), nullptr, false);
}

// Compact JSON text; a byte that is no UTF-8 becomes U+FFFD.
inline std::string dumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The member `key` of `object`, or null when `object` is no object or has
// no such member.
inline const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// The member as a string or a whole number; false when it is missing or
// of another type.
inline bool stringMember(const Json& object, const char* key,
                         std::string* out) {
  const Json* m = member(object, key);
  if (m == nullptr || !m->is_string()) return false;
  *out = m->get_ref<const std::string&>();
  return true;
}
inline bool intMember(const Json& object, const char* key, int64_t* out) {
  const Json* m = member(object, key);
  if (m == nullptr || !m->is_number_integer()) return false;
  if (m->is_number_unsigned()) {
    const uint64_t u = m->get<uint64_t>();
    *out = u > INT64_MAX ? INT64_MAX : static_cast<int64_t>(u);
  } else {
    *out = m->get<int64_t>();
  }
  return true;
}

}  // namespace vplsp

#endif  // VORPLEX_LSP_JSON_H_
