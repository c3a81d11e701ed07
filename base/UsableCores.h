#pragma once
// How many threads are worth running at once.

// The number of cores this process may run on (at least 1): those of its CPU affinity, which
// taskset and a cgroup's cpuset narrow, rather than every core of the machine.
unsigned UsableCores();
