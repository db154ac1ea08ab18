/*
 * Hands out proxies that only store their bounds, so that a Bullet world can run without any pair
 * search. A destroyed proxy goes to a free list and a later creation overwrites it, while memory
 * is released only when the broadphase itself ends.
 */
#include "platform/physics/NullBroadphase.h"

namespace mc::phys {

NullBroadphase::~NullBroadphase() {
    // all_ also holds the proxies waiting in free_, so deleting through free_ as well would delete
    // them twice.
    for (btBroadphaseProxy* proxy : all_) delete proxy;
}

btBroadphaseProxy* NullBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int, void* userPtr,
                                               int collisionFilterGroup, int collisionFilterMask, btDispatcher*) {
    btBroadphaseProxy* proxy;
    if (!free_.empty()) {
        proxy = free_.back();
        free_.pop_back();
    } else {
        proxy = new btBroadphaseProxy();
        all_.push_back(proxy);
    }
    *proxy = btBroadphaseProxy(aabbMin, aabbMax, userPtr, collisionFilterGroup, collisionFilterMask);
    proxy->m_uniqueId = static_cast<int>(all_.size());
    return proxy;
}

void NullBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher*) {
    proxy->m_clientObject = nullptr;
    free_.push_back(proxy);
}

void NullBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                             btDispatcher*) {
    proxy->m_aabbMin = aabbMin;
    proxy->m_aabbMax = aabbMax;
}

void NullBroadphase::getAabb(btBroadphaseProxy* proxy, btVector3& aabbMin, btVector3& aabbMax) const {
    aabbMin = proxy->m_aabbMin;
    aabbMax = proxy->m_aabbMax;
}

void NullBroadphase::getBroadphaseAabb(btVector3& aabbMin, btVector3& aabbMax) const {
    // No combined bounds of the proxies are kept, so the answer is the largest box whatever they
    // hold.
    aabbMin.setValue(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    aabbMax.setValue(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
}

}  // namespace mc::phys
