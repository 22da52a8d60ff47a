#pragma once

namespace kel {

// A component pool seen without its type.
class IComponentPool {
public:
    virtual ~IComponentPool() = default;
    virtual void SwapAndRemoveComponentMoved(int idx) = 0;
    virtual void SwapAndRemove(int idx) = 0;
    virtual void AddComponent() = 0;
    virtual void CopyComponentData(IComponentPool& otherPool, int componentIdxAtOther, int componentIdx) = 0;
};

}  // namespace kel
