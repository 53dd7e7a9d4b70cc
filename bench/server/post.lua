-- wrk: statistics posts, each from an install of its own (a random userid
-- and secret), so every post is a standing written to the database.
local counter = 0
local threadNo = 0

function setup(thread)
  threadNo = threadNo + 1
  thread:set("tid", threadNo)
end

function init(args)
  math.randomseed(os.time() * 1000 + (tid or 0))
end

request = function()
  counter = counter + 1
  local body = "act=post&userName=bench%20" .. (tid or 0) .. "&userid=" .. math.random(0, 999999) ..
    "&curStreak=3&longestStreak=7&nClear=" .. math.random(1, 300) .. "&totalTime=120000&bestTime=" .. math.random(90, 400) ..
    "&version=A1.236&key=bench" .. string.format("%02d%08x%08x", tid or 0, counter, math.random(0, 0x7fffffff))
  return wrk.format("POST", "/games/Sudoku/form/postStat.php",
    {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end

-- Any answer but 200 is counted and printed at the end.
local bad = 0
response = function(status, headers, body)
  if status ~= 200 then bad = bad + 1 end
end
