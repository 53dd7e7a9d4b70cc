order=(board engine app)
