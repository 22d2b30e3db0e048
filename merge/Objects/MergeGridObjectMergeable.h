#pragma once
// A grid object that can merge: dropped onto a compatible object, both go and the next evolution
// takes the target's slot, with short scale and move animations.
#include "engine/core/Event.h"
#include "merge/Data/ResultCanMergeWith.h"
#include "merge/Objects/MergeGridObject.h"

namespace Velquin {

class MergeGridObjectMergeable : public MergeGridObject {
public:
    // On the object merged away: (giver, receiver).
    engine::Event<MergeGridObjectMergeable*, MergeGridObjectMergeable*> onMergeGive;
    // On the object a merge produced: (new object, giver).
    engine::Event<MergeGridObjectMergeable*, MergeGridObjectMergeable*> onMergeReceive;

    virtual ResultCanMergeWith CanMergeWith(MergeGridObjectMergeable* target);
    // This object is the giver: it flies into the receiver, which is replaced by its next evolution.
    virtual void MergeWith(MergeGridObjectMergeable* receiver);
    // Shows the next tier's visual and raises the tier by one.
    virtual engine::GameObject* Evolve();
    // The object a merge into this one produces, or null.
    virtual MergeGridObjectMergeable* GetNextEvolution();

protected:
    void _OnStartBeingHovered(MergeGridObject* objectThatHover) override;
    void _OnStopBeingHovered() override;
    virtual void _Feedback_OnMergeGive(engine::Transform* receiver);
    virtual void _Feedback_OnMergeReceive(engine::Transform* newObject, engine::Transform* oldObject);
};

}  // namespace Velquin
