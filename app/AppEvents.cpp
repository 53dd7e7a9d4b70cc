/*
 * Each signal is a function-local static, built on its first call and shared by later callers.
 */
#include "app/AppEvents.h"


namespace app {

Signal<int32_t>& coinsChanged() {
    static Signal<int32_t> signal;
    return signal;
}

Signal<>& settingsClosed() {
    static Signal<> signal;
    return signal;
}

Signal<>& toBackground() {
    static Signal<> signal;
    return signal;
}

}  // namespace app
