#include "core/config/persistent_data_mgr.h"

#include "engine/storage/preferences.h"

namespace tabla {

using engine::PlayerPrefs;

std::int32_t PersistentDataMgr::GetInt(std::string_view key, std::int32_t defaultValue) {
  return PlayerPrefs::GetInt(Key(key), defaultValue);
}
float PersistentDataMgr::GetFloat(std::string_view key, float defaultValue) {
  return PlayerPrefs::GetFloat(Key(key), defaultValue);
}
std::string PersistentDataMgr::GetString(std::string_view key, std::string_view defaultValue) {
  return PlayerPrefs::GetString(Key(key), defaultValue);
}
void PersistentDataMgr::SetInt(std::string_view key, std::int32_t value) {
  PlayerPrefs::SetInt(Key(key), value);
}
void PersistentDataMgr::SetFloat(std::string_view key, float value) {
  PlayerPrefs::SetFloat(Key(key), value);
}
void PersistentDataMgr::SetString(std::string_view key, std::string_view value) {
  PlayerPrefs::SetString(Key(key), value);
}
bool PersistentDataMgr::HasKey(std::string_view key) {
  return PlayerPrefs::HasKey(Key(key));
}
void PersistentDataMgr::DeleteKey(std::string_view key) {
  PlayerPrefs::DeleteKey(Key(key));
}
void PersistentDataMgr::DeleteAll() {
  PlayerPrefs::DeleteAll();
}
void PersistentDataMgr::Save() {
  PlayerPrefs::Save();
}

}  // namespace tabla
