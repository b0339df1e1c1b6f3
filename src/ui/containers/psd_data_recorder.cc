/*
 * Keeps recorded pairs in a list and answers lookups from two maps, each filled from that list by
 * its own getter on first use.
 */
#include "ui/containers/psd_data_recorder.h"

#include "engine/scene/transform.h"

namespace tabla {

void PsdDataRecorder::RecordHashId(int hashID, engine::Transform* trans) {
  psdHashIDNodeList.push_back({engine::Handle<engine::Transform>(trans), hashID});
}

void PsdDataRecorder::ClearIndex(int index) {
  // The size is cast to int so that a negative index compares as negative. Erasing moves later
  // entries down: removing 0 from A, B leaves B at 0.
  if (index >= 0 && index < static_cast<int>(psdHashIDNodeList.size()))
    psdHashIDNodeList.erase(psdHashIDNodeList.begin() + index);
}

const std::map<int, engine::Handle<engine::Transform>>& PsdDataRecorder::GetHashIdNodeDic() {
  if (!hash_built_) {
    hash_built_ = true;
    // The first record wins, because emplace ignores a key already present: 7 recorded for A and
    // then B gives A.
    for (const auto& node : psdHashIDNodeList) hashIDNodeDic.emplace(node.hashID, node.transform);
  }
  return hashIDNodeDic;
}

const std::map<int, int>& PsdDataRecorder::GetNodeHashIDDic() {
  if (!node_built_) {
    node_built_ = true;
    for (const auto& node : psdHashIDNodeList)
      nodeHashIDDic.emplace(node.transform.instance_id(), node.hashID);
  }
  return nodeHashIDDic;
}

int PsdDataRecorder::GetHashID(engine::Transform* trans) {
  if (!trans) return -1;
  const auto& dic = GetNodeHashIDDic();
  auto it = dic.find(trans->instance_id());
  return it == dic.end() ? -1 : it->second;
}

engine::Transform* PsdDataRecorder::GetNode(int hashId) {
  const auto& dic = GetHashIdNodeDic();
  auto it = dic.find(hashId);
  return it == dic.end() ? nullptr : it->second.get();
}

}  // namespace tabla
