"""Median seconds of DataFrame.corr() over the aligned day-value matrix that orvant-perf wrote."""
import statistics
import sys
import time

import pandas as pd


def main():
    path, runs = sys.argv[1], int(sys.argv[2])
    frame = pd.read_csv(path)
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        result = frame.corr()
        times.append(time.perf_counter() - start)
    if result.shape != (frame.shape[1], frame.shape[1]):
        sys.exit("unexpected result shape")
    print(f"{statistics.median(times):.6f}")


main()
