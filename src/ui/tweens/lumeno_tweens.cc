/*
 * Runs keyed animations on objects through their AnimPlayer and spreads a group config over a list
 * of owners. A single play sets the player's target and then calls its Play; PlayGroup works out
 * node, point and delay for an owner and ends in the same play by config and world point.
 * PlayGroup returns the largest value its plays gave, and a group that is not found gives 0. Group
 * lookups go through the live GameConfig.
 */
#include "ui/tweens/lumeno_tweens.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/base/logger.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween_manager.h"
#include "ui/tweens/anim_player.h"
#include "ui/tweens/game_config.h"
#include "ui/tweens/tween_util.h"

namespace tabla {
namespace {

AnimPlayer* PlayerOf(engine::GameObject* owner) {
  if (!owner) return nullptr;
  auto* player = owner->GetComponent<AnimPlayer>();
  return player ? player : owner->AddComponent<AnimPlayer>();
}

// The owner's player aimed at a world point (which clears its target transform).
AnimPlayer* AimedAt(engine::GameObject* owner, const engine::Vector3& world) {
  AnimPlayer* player = PlayerOf(owner);
  if (player) {
    player->targetWorldPos = world;
    player->target = nullptr;
  }
  return player;
}

// The error is also logged when no GameConfig is live, so the message alone does not show that the
// asset is absent.
const TGroupAnimData* FindGroup(const std::string& key) {
  GameConfig* config = GameConfig::Instance();
  const TGroupAnimData* group = config ? config->GetGroupConfig(key) : nullptr;
  if (!group) Logger::Error("找不到Group动画数据=" + key);
  return group;
}

TAnimData* ConfigOf(const TGroupAnimData::AnimNode& node) {
  return node.Config(GameConfig::loader);
}

}  // namespace

float LumenoTweens::Play(engine::GameObject* owner, const std::string& key, engine::Transform* target,
                         float delay) {
  AnimPlayer* player = PlayerOf(owner);
  if (!player) return 0;
  player->target = target;
  return player->Play(key, delay);
}

float LumenoTweens::Play(engine::GameObject* owner, const std::string& key, const engine::Vector3& world,
                         float delay) {
  AnimPlayer* player = AimedAt(owner, world);
  return player ? player->Play(key, delay) : 0.0f;
}

float LumenoTweens::Play(engine::GameObject* owner, const TAnimData* config, const engine::Vector3& world,
                         float delay) {
  AnimPlayer* player = AimedAt(owner, world);
  return player ? player->Play(config, delay) : 0.0f;
}

float LumenoTweens::Time(const std::string& key, float delay) {
  return AnimPlayer::GetTime(key, delay);
}

float LumenoTweens::Time(const TAnimData* config, float delay) {
  return AnimPlayer::GetTime(config, delay);
}

float LumenoTweens::PlayGroup(const std::string& key, const std::vector<engine::GameObject*>& owners,
                              const std::vector<engine::Vector3>& targets, int offset) {
  const TGroupAnimData* group = FindGroup(key);
  if (!group) return 0;
  const int n = static_cast<int>(owners.size());
  const int c = static_cast<int>(group->animNodes.size());
  const bool has_default = group->HasDefaultNode();
  // The offset is not counted here: without a default node, 3 owners on 3 nodes with offset 1
  // pass, and the last owner then finds no node and is skipped.
  if (!has_default && c < n) {
    Logger::Error(fmt::format("Group动画数据={0}的节点数={1}大于动画数={2}", key, n, c));
    return 0;
  }
  if (n == 0) return 0;
  // This loop finishes before the first play starts; merged with the play loop, an owner listed
  // twice would have its first play killed by its second entry.
  for (engine::GameObject* owner : owners) {
    if (!owner) continue;
    engine::tween::Manager::KillObject(owner, false);
    TweenUtil::CleanAllTween(owner);
  }
  // Without a default node its delays count as 0.
  const float default_delay = has_default ? group->defaultAnim.delay : 0.0f;
  const float interval = has_default ? group->defaultAnim.delayInterval : 0.0f;
  int k = 0;
  float result = 0;
  for (int i = 0; i < n; ++i) {
    const int index = offset + i;
    const TGroupAnimData::AnimNode* node = nullptr;
    if (index < 0) {
      node = nullptr;  // before the first node: no node for this owner
    } else if (index < c) {
      node = &group->animNodes[static_cast<size_t>(index)];
    } else if (has_default) {
      // Counted before the null test below, so a null owner still uses up its place in the
      // stagger.
      ++k;
      node = &group->defaultAnim;
    }
    if (!node || !owners[static_cast<size_t>(i)]) continue;
    const engine::Vector3 point =
        i < static_cast<int>(targets.size()) ? targets[static_cast<size_t>(i)] : engine::Vector3::zero;
    // For the default node, node is defaultAnim itself. With delay 0.5 and interval 0.1 the first
    // two owners it serves wait 0.5 + 0 + 0.5 = 1.0 and 0.5 + 0.1 + 0.5 = 1.1. Before that k is 0,
    // and max keeps the stagger from going negative.
    const float delay = default_delay + interval * static_cast<float>(std::max(k - 1, 0)) + node->delay;
    result = std::max(result, Play(owners[static_cast<size_t>(i)], ConfigOf(*node), point, delay));
  }
  return result;
}

// Takes the longest listed node with its own delay. The default node, its delay and its interval
// do not enter, so the stagger of PlayGroup is not part of the result.
float LumenoTweens::GroupTime(const std::string& key) {
  const TGroupAnimData* group = FindGroup(key);
  if (!group) return 0;
  float result = 0;
  for (const auto& node : group->animNodes)
    result = std::max(result, AnimPlayer::GetTime(ConfigOf(node), node.delay));
  return result;
}

int LumenoTweens::GroupLength(const std::string& key) {
  const TGroupAnimData* group = FindGroup(key);
  return group ? static_cast<int>(group->animNodes.size()) : 0;
}

}  // namespace tabla
