// The orange capsule saying that community reports informed a verdict, and whether they were its
// only backing.
#pragma once

#include "Sorvik/Knowledge/TintedCapsule.hpp"

namespace sorvik {

class CommunityBadge final : public TintedCapsule {
    Q_OBJECT

public:
    explicit CommunityBadge(bool isOnlySource, QWidget* parent = nullptr);

    bool isOnlySource() const { return isOnlySource_; }

private:
    bool isOnlySource_;
};

} // namespace sorvik
