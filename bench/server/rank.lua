-- wrk: the ranking page as a player opens it after a post (with a userid
-- and a viewer identifier, in Japanese).
wrk.method = "GET"
wrk.headers["Accept-Language"] = "ja,en;q=0.8"
wrk.path = "/games/Sudoku/form/rank.php?userid=123456&id=0123456789abcdef0123456789abcdef"
