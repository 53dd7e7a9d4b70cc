/*
 * Holds the one shared set of openers, empty when first asked for.
 */
#include "app/ScreenLinks.h"

ScreenOpeners& screenOpeners() {
    static ScreenOpeners openers;
    return openers;
}
