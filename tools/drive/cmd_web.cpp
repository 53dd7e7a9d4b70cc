// Waiting for the web. The driver's clock is virtual but its web requests
// are real, so a script that wants their outcome waits for them:
//   web-settle [SECONDS]   waits (real time, at most SECONDS, default 10)
//                          until every request sent has ended, then runs a
//                          frame so their callbacks run; exit 1 if some are
//                          still going
#include "engine/Eng.h"
#include "engine/WebClient.h"
#include "tools/drive/Commands.h"

using namespace drive;

namespace {

const bool registered = [] {
    registerCommand({"web-settle", {Arg::number("SECONDS").in(0, 600).opt()},
                     [](Context& ctx, const Args& a) {
                         double s = a.has(0) ? a.number(0) : 10;
                         if (s < 0 || s > 600) {
                             ctx.fail("web-settle: 0 to 600 seconds");
                             return false;
                         }
                         bool idle = engine::engine().web().waitIdle(static_cast<long>(s * 1000));
                         ctx.frames(1);
                         if (!idle) ctx.fail("web-settle: requests still running after " + a.str(0) + " s");
                         return idle;
                     },
                     false, "wait for the web requests sent so far to end, then run a frame"});
    return true;
}();

} // namespace
