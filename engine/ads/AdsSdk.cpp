#include "engine/ads/AdsSdk.h"

namespace engine {

namespace {
AdsSdk* gCurrent = nullptr;
}  // namespace

AdsSdk::AdsSdk() {
    gCurrent = this;
}

AdsSdk::~AdsSdk() {
    if (gCurrent == this) gCurrent = nullptr;
}

AdsSdk* AdsSdk::Current() {
    return gCurrent;
}

}  // namespace engine
