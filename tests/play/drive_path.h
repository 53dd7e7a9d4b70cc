// Paths handed in by the build: the driver binary and a folder for scripts.
#pragma once
#ifndef VELVANE_DRIVE
#error "VELVANE_DRIVE must name the velvane-drive binary"
#endif
