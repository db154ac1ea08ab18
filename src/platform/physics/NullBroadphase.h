#pragma once
// A broadphase that pairs nothing, for the physics world's second Bullet world: the bodies without
// shapes, which touch nothing, are integrated there by Bullet's own steps without costing the
// scene's broadphase anything. For the world's own sources.
#include <vector>

#include <btBulletDynamicsCommon.h>

namespace mc::phys {

/// Keeps a proxy (and its bounds) per object and never reports a pair; queries find nothing.
class NullBroadphase : public btBroadphaseInterface {
public:
    NullBroadphase() = default;
    NullBroadphase(const NullBroadphase&) = delete;
    NullBroadphase& operator=(const NullBroadphase&) = delete;
    ~NullBroadphase() override;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType, void* userPtr,
                                   int collisionFilterGroup, int collisionFilterMask, btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;
    void getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const override;
    void rayTest(const btVector3&, const btVector3&, btBroadphaseRayCallback&, const btVector3&,
                 const btVector3&) override {}
    void aabbTest(const btVector3&, const btVector3&, btBroadphaseAabbCallback&) override {}
    void calculateOverlappingPairs(btDispatcher*) override {}
    btOverlappingPairCache* getOverlappingPairCache() override { return &pairs_; }
    const btOverlappingPairCache* getOverlappingPairCache() const override { return &pairs_; }
    void getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const override;
    void printStats() override {}

private:
    btNullPairCache pairs_;
    std::vector<btBroadphaseProxy*> free_;  ///< proxies given back, reused before new ones
    std::vector<btBroadphaseProxy*> all_;   ///< every proxy made, owned here
};

}  // namespace mc::phys
