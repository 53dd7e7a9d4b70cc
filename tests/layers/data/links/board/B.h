// A folder of the fixture.
#pragma once
