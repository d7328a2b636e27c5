#pragma once
// How a run's new error lines reach the output panes: each followed by CR.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <vector>

class TOutputPane;

// Appends the last ADDED of LINES to each of PANES: short lines joined in one piece, a long
// one copied once and shared by the panes (a message of megabytes must not hold the window).
void AppendErrorOutput(const std::vector<std::string>& lines, size_t added, std::initializer_list<TOutputPane*> panes);
