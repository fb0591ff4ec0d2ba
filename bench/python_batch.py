"""What a Python script gains by rendering through the module: 1,000 small
drawings (copies of examples/plan.vorplex) by vorplex.render, on one thread
and on several, against 1,000 runs of `vorplex --nojpg` started from
Python, by turns; the fastest of BENCH_REPEAT (3) rounds of each.

    LD_LIBRARY_PATH=build/default/libvorplex PYTHONPATH=python \\
      python3 bench/python_batch.py build/default/vorplex/vorplex examples/plan.vorplex
"""

import os
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

import vorplex

COUNT = 1000


def timed(job):
    start = time.perf_counter()
    job()
    return time.perf_counter() - start


def main():
    program, drawing_path = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2]).resolve()
    repeat = int(os.environ.get("BENCH_REPEAT", 3))
    threads = os.cpu_count() or 1
    data = drawing_path.read_bytes()
    work = Path(tempfile.mkdtemp(prefix="vorplex-bench-"))
    names = []
    for i in range(COUNT):
        path = work / f"d{i}.vorplex"
        path.write_bytes(data)
        names.append(path.name)

    def through_module():
        for _ in range(COUNT):
            vorplex.render(data)

    def through_threads():
        with ThreadPoolExecutor(max_workers=threads) as pool:
            list(pool.map(lambda _: vorplex.render(data), range(COUNT)))

    def through_program():
        for name in names:
            subprocess.run([program, "--nojpg", "--file", name], cwd=work,
                           stdout=subprocess.DEVNULL, check=True)

    jobs = {"module": through_module, f"module_{threads}_threads": through_threads,
            "program": through_program}
    best = {name: float("inf") for name in jobs}
    for _ in range(repeat):
        for name, job in jobs.items():
            best[name] = min(best[name], timed(job))
    for name, seconds in best.items():
        print(f"python_batch_1000_{name}: {seconds:.3f} s ({COUNT / seconds:,.0f} drawings/s)")
    print(f"python_batch_1000_gain: {best['program'] / best['module']:.1f}x "
          f"(program runs / module calls)")
    for path in work.iterdir():
        path.unlink()
    work.rmdir()


if __name__ == "__main__":
    main()
