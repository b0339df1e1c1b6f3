// The skeleton library's types in the type registry: SkeletonAnimation (its "skeletonDataAsset" is a
// resource path), ParticleSystem, ParticleSystemRenderer and SkeletonDataAsset assets.
#pragma once

namespace engine {
void RegisterSkeletonTypes();
}
