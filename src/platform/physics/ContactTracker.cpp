/*
 * Turns the contacts of a physics step into events by comparing them with the pairs kept from the
 * step before. `gather` merges Bullet's manifolds and the given touches into one list, sorted by
 * serials with one entry per pair. `update` walks it alongside `previous_`, which has the same
 * order, then adds crossings found in neither step. Begin and stay events come first, then
 * crossing begins, trigger ends and crossing ends. The final swap makes this step's pairs the next
 * one's past, so `update` belongs once in each step.
 */
#include "platform/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsObjects.h"

namespace mc::phys {

namespace {

// Orders pairs by first serial, then second. The sorts, the walk in `update` and its binary search
// all rely on this one order.
bool pairLess(std::uint64_t af, std::uint64_t as, std::uint64_t bf, std::uint64_t bs) {
    return af != bf ? af < bf : as < bs;
}

}  // namespace

ContactTracker::ContactTracker() {
    previous_.reserve(kReservedPairs);
    current_.reserve(kReservedPairs);
    touching_.reserve(kReservedPairs);
    ended_.reserve(kReservedPairs);
    crossed_.reserve(kReservedPairs);
}

void ContactTracker::gather(btDispatcher& dispatcher, const std::vector<Touch>& touches) {
    current_.clear();
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        const ColliderRecord* r0 = recordOf(manifold->getBody0());
        const ColliderRecord* r1 = recordOf(manifold->getBody1());
        // Objects without a record are not reported, nor are two static ones.
        if (!r0 || !r1 || (r0->isStatic && r1->isStatic)) continue;

        int deepest = -1;
        float distance = 0.0f;
        for (int p = 0; p < manifold->getNumContacts(); ++p) {
            const float d = manifold->getContactPoint(p).getDistance();
            // Bullet's distance is negative when shapes overlap, so the smallest is the deepest:
            // -0.02 wins over 0.01.
            if (deepest < 0 || d < distance) {
                deepest = p;
                distance = d;
            }
        }
        // A manifold can exist while its shapes are merely near each other and hold no points.
        if (deepest < 0) continue;

        const btManifoldPoint& point = manifold->getContactPoint(deepest);
        Pair pair;
        pair.trigger = r0->trigger || r1->trigger;
        // Bullet's normal points from body 1 to body 0: it already points from b to a.
        glm::vec3 normal = toGlm(point.m_normalWorldOnB);
        const ColliderRecord* a = r0;
        const ColliderRecord* b = r1;
        // Side a is the trigger if just one side is, otherwise the one with the lower serial. A
        // solid with serial 3 against a trigger with serial 9 gives a = 9, b = 3, and the normal
        // flips along with the sides.
        const bool swap = pair.trigger ? (!r0->trigger || (r1->trigger && r1->serial < r0->serial))
                                       : r1->serial < r0->serial;
        if (swap) {
            std::swap(a, b);
            normal = -normal;
        }
        // The key ignores the a/b order, so a pair is recognised next step even if Bullet lists
        // its bodies the other way round.
        pair.first = std::min(r0->serial, r1->serial);
        pair.second = std::max(r0->serial, r1->serial);
        pair.a = ContactSide{a->id, a->user, false};
        pair.b = ContactSide{b->id, b->user, false};
        pair.point = 0.5f * (toGlm(point.getPositionWorldOnA()) + toGlm(point.getPositionWorldOnB()));
        pair.normal = normal;
        pair.distance = distance;
        current_.push_back(pair);
    }
    for (const Touch& t : touches) {
        Pair pair;
        pair.trigger = true;
        pair.first = std::min(t.triggerSerial, t.otherSerial);
        pair.second = std::max(t.triggerSerial, t.otherSerial);
        pair.a = t.trigger;
        pair.b = t.other;
        pair.normal = t.normal;
        // Of two triggers the older one comes first, as with Bullet's pairs.
        if (t.otherIsTrigger && t.otherSerial < t.triggerSerial) {
            std::swap(pair.a, pair.b);
            pair.normal = -pair.normal;
        }
        pair.point = t.point;
        pair.distance = t.distance;
        current_.push_back(pair);
    }

    // Compound bodies leave one manifold per touching child: keep the deepest of each pair.
    std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) {
        if (x.first != y.first || x.second != y.second) return pairLess(x.first, x.second, y.first, y.second);
        // Within a pair the deepest entry sorts first, and that is the one `unique` keeps.
        return x.distance < y.distance;
    });
    current_.erase(std::unique(current_.begin(), current_.end(),
                               [](const Pair& x, const Pair& y) {
                                   return x.first == y.first && x.second == y.second;
                               }),
                   current_.end());
}

void ContactTracker::update(btDispatcher& dispatcher, const std::vector<Touch>& touches, const GoneTest& gone,
                            const std::vector<Crossing>& crossings, std::vector<ContactEvent>& events) {
    events.clear();
    gather(dispatcher, touches);
    // Past the room of the lists, those that follow the touching pairs grow with them at once,
    // not one by one in later steps.
    if (touching_.capacity() < current_.capacity()) {
        touching_.reserve(current_.capacity());
        // Growing `previous_` moves its pairs, so it has to happen before `ended` takes pointers
        // into it.
        previous_.reserve(current_.capacity());
        ended_.reserve(current_.capacity());
    }

    auto event = [](ContactKind kind, const Pair& pair) {
        return ContactEvent{kind, pair.a, pair.b, pair.point, pair.normal};
    };

    std::vector<const Pair*>& ended = ended_;
    std::vector<Pair>& touching = touching_;
    ended.clear();
    touching.clear();
    std::size_t p = 0;
    for (const Pair& now : current_) {
        // Old pairs that sort before the current one are no longer present. With (1,2), (1,5)
        // before and (1,5), (2,3) now, (1,2) ends, (1,5) lasts and (2,3) is new.
        while (p < previous_.size() && pairLess(previous_[p].first, previous_[p].second, now.first, now.second)) {
            ended.push_back(&previous_[p]);
            ++p;
        }
        const bool lasting = p < previous_.size() && previous_[p].first == now.first && previous_[p].second == now.second;
        if (lasting) ++p;
        // A contact begins on touching and lasts while the manifold keeps any point: a resting
        // body whose nearest point wavers around zero does not begin again and again.
        if (!lasting && now.distance > 0.0f) continue;
        // Pairs are added in sorted order, which the search below and the next step's walk need. A
        // new pair still apart is left out, so it can begin in a later step.
        touching.push_back(now);
        if (now.trigger) {
            events.push_back(event(lasting ? ContactKind::TriggerStay : ContactKind::TriggerBegin, now));
        } else if (!lasting) {
            // Solid pairs are announced once, with no stay or end event, but are still remembered
            // so that they do not begin again.
            events.push_back(event(ContactKind::CollisionBegin, now));
        }
    }
    // Whatever is left sorts after the last current pair, so it has ended too.
    for (; p < previous_.size(); ++p) ended.push_back(&previous_[p]);

    // A trigger crossed within the step that touched the body neither at the step's start nor
    // before begins and ends at once; the others are told by the manifolds.
    crossed_.clear();
    auto has = [](const std::vector<Pair>& pairs, std::uint64_t first, std::uint64_t second) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), std::make_pair(first, second),
                                   [](const Pair& x, const std::pair<std::uint64_t, std::uint64_t>& key) {
                                       return pairLess(x.first, x.second, key.first, key.second);
                                   });
        return it != pairs.end() && it->first == first && it->second == second;
    };
    for (const Crossing& c : crossings) {
        const std::uint64_t first = std::min(c.triggerSerial, c.bodySerial);
        const std::uint64_t second = std::max(c.triggerSerial, c.bodySerial);
        // A pair in `previous_` that has just ended gets its end event from `ended`, so a crossing
        // would report it twice.
        if (has(previous_, first, second) || has(touching, first, second)) continue;
        crossed_.push_back(&c);
    }
    // Sorting fixes the event order whatever the order of `crossings`, and brings repeats
    // together, since `unique` drops only neighbours.
    std::sort(crossed_.begin(), crossed_.end(), [](const Crossing* x, const Crossing* y) {
        const auto xf = std::min(x->triggerSerial, x->bodySerial), xs = std::max(x->triggerSerial, x->bodySerial);
        const auto yf = std::min(y->triggerSerial, y->bodySerial), ys = std::max(y->triggerSerial, y->bodySerial);
        return pairLess(xf, xs, yf, ys);
    });
    crossed_.erase(std::unique(crossed_.begin(), crossed_.end(),
                               [](const Crossing* x, const Crossing* y) {
                                   return x->triggerSerial == y->triggerSerial && x->bodySerial == y->bodySerial;
                               }),
                   crossed_.end());
    for (const Crossing* c : crossed_)
        events.push_back(ContactEvent{ContactKind::TriggerBegin, c->trigger, c->body, c->point, c->normal});

    for (const Pair* pair : ended) {
        if (!pair->trigger) continue;
        // The point and normal are those of the last step in which the pair touched, as there is
        // no current contact to measure.
        ContactEvent end = event(ContactKind::TriggerEnd, *pair);
        // Asked now rather than stored with the pair, because a collider may have gone since the
        // last step.
        end.a.removed = gone(end.a.collider);
        end.b.removed = gone(end.b.collider);
        events.push_back(end);
    }
    // These ends follow all the begins, so a listener hears both halves of a crossing within the
    // same step.
    for (const Crossing* c : crossed_)
        events.push_back(ContactEvent{ContactKind::TriggerEnd, c->trigger, c->body, c->point, c->normal});
    // Swapping keeps the memory of both lists. It comes last because `ended` points into
    // `previous_` and the crossing test reads it.
    std::swap(previous_, touching_);
}

}  // namespace mc::phys
