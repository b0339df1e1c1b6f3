// PsdDataRecorder: the (hash id, transform) pairs of an imported layout's template, with lookups
// both ways. Each lookup map is built from the list the first time it is asked for and is not
// changed by later records or removals.
#pragma once

#include <map>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Transform;
}

namespace tabla {

struct PsdHashIDNode {
  engine::Handle<engine::Transform> transform;
  int hashID = 0;
};

class PsdDataRecorder final : public engine::Component {
 public:
  ENGINE_OBJECT_TYPE("PsdDataRecorder")

  std::vector<PsdHashIDNode> psdHashIDNodeList;

  void RecordHashId(int hashID, engine::Transform* trans);
  // Out-of-range positions are ignored.
  void ClearIndex(int index);
  const std::map<int, engine::Handle<engine::Transform>>& GetHashIdNodeDic();
  const std::map<int, int>& GetNodeHashIDDic();  // keyed by the transform's instance id
  // -1 when the transform was never recorded.
  int GetHashID(engine::Transform* trans);
  engine::Transform* GetNode(int hashId);

 private:
  std::map<int, engine::Handle<engine::Transform>> hashIDNodeDic;
  std::map<int, int> nodeHashIDDic;
  bool hash_built_ = false, node_built_ = false;
};

}  // namespace tabla
