#!/usr/bin/env python3
"""Runs the image writers and the command-line tools of the same libraries on
one corpus in one run, and prints the figures side by side with the targets.

    compare.py --bench BUILD/image_writer_bench --corpus DIR --out DIR [--runs N]

Our times: the median of --runs single writes (Google Benchmark repetitions of
one iteration), each writing the file from pixels in memory. Tool times: the
median wall time of --runs runs of the process, which also starts up and reads
its input file (PPM for cjpeg and optipng, PNG for pngquant). Medians, because
the machine is shared: one lucky run says little, and the load average at the
start and end of the run is printed beside the table.

Everything runs with OMP_NUM_THREADS=1: TransG32.dll's libimagequant is built
without OpenMP, so single-threaded quantisation is what users get (and on a
busy 2-core machine two OpenMP threads were slower than one, for pngquant too).
"""
import argparse
import json
import os
import pathlib
import statistics
import subprocess
import sys
import time


def run_bench(bench, corpus, out, runs):
    result = subprocess.run(
        [str(bench), f"--corpus={corpus}", f"--out={out}", "--single", "--benchmark_format=json",
         f"--benchmark_repetitions={runs}",
         # Runs of every case in a random order, so that a slower stretch of
         # a shared machine does not fall on one case of a pair being compared.
         "--benchmark_enable_random_interleaving=true"],
        capture_output=True, text=True, check=True)
    times, sizes = {}, {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("run_type") != "iteration":
            continue
        key = tuple(entry["run_name"].split("/")[:2])  # case, image
        times.setdefault(key, []).append(entry["real_time"])
        sizes[key] = int(entry["bytes"])
    return {key: (statistics.median(times[key]), sizes[key]) for key in times}  # ms, bytes


def time_tool(command, output, runs):
    times = []
    for _ in range(runs):
        output.unlink(missing_ok=True)
        start = time.perf_counter()
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        times.append((time.perf_counter() - start) * 1000.0)
    return statistics.median(times), output.stat().st_size


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bench", required=True, type=pathlib.Path)
    parser.add_argument("--corpus", required=True, type=pathlib.Path)
    parser.add_argument("--out", required=True, type=pathlib.Path)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    os.environ["OMP_NUM_THREADS"] = "1"
    args.out.mkdir(parents=True, exist_ok=True)
    tools_out = args.out / "tools"
    tools_out.mkdir(exist_ok=True)

    load_before = os.getloadavg()[0]
    ours = run_bench(args.bench, args.corpus, args.out / "ours", args.runs)
    images = sorted({image for _, image in ours})
    tools = {}
    for image in images:
        ppm = args.corpus / f"{image}.ppm"
        png = args.corpus / f"{image}.png"
        o = tools_out
        # Quality 90 keeps colour at full resolution in our writer: the same for cjpeg.
        commands = {
            "cjpeg": (["cjpeg", "-quality", "90", "-sample", "1x1", "-outfile", o / f"{image}.jpg", ppm], o / f"{image}.jpg"),
            "cjpeg_optimize": (["cjpeg", "-quality", "90", "-sample", "1x1", "-optimize", "-outfile", o / f"{image}.opt.jpg", ppm],
                               o / f"{image}.opt.jpg"),
            "cjpeg_progressive": (["cjpeg", "-quality", "90", "-sample", "1x1", "-progressive", "-outfile", o / f"{image}.prog.jpg", ppm],
                                  o / f"{image}.prog.jpg"),
            "optipng": (["optipng", "-quiet", "-o2", "-clobber", "-out", o / f"{image}.optipng.png", ppm],
                        o / f"{image}.optipng.png"),
            "pngquant": (["pngquant", "--force", "--output", o / f"{image}.pngquant.png", png],
                         o / f"{image}.pngquant.png"),
        }
        for name, (command, output) in commands.items():
            tools[(name, image)] = time_tool([str(c) for c in command], output, args.runs)

    rows = []
    failures = 0

    targets = 0

    def check(image, what, ours_value, ref_value, ref_name, limit, unit):
        """A row; limit None: a figure for information, not a target."""
        nonlocal failures, targets
        ratio = ours_value / ref_value if ref_value else float("inf")
        fmt = (lambda v: f"{v:9.1f} ms") if unit == "ms" else (lambda v: f"{v / 1024:9.1f} KiB")
        if limit is None:
            verdict = "(information)"
        else:
            targets += 1
            ok = ratio <= limit + 1e-9
            failures += 0 if ok else 1
            verdict = f"<= {limit:<5.3g} {'ok' if ok else 'MISSED'}"
        rows.append(f"{image:<12} {what:<22} {fmt(ours_value)} {fmt(ref_value)}  {ref_name:<20} "
                    f"{ratio:6.2f}  {verdict}")

    for image in images:
        t = lambda case: ours[(case, image)][0]
        b = lambda case: ours[(case, image)][1]
        check(image, "BMP time", t("bmp"), t("bmp_fwrite"), "one fwrite", 1.5, "ms")
        check(image, "JPEG baseline time", t("jpeg_baseline"), tools[("cjpeg", image)][0], "cjpeg -q90", 1.1, "ms")
        # The same work as ours (optimised Huffman tables take a second pass).
        check(image, "JPEG baseline time", t("jpeg_baseline"), tools[("cjpeg_optimize", image)][0],
              "cjpeg -q90 -optimize", None, "ms")
        check(image, "JPEG baseline size", b("jpeg_baseline"), tools[("cjpeg_optimize", image)][1],
              "cjpeg -q90 -optimize", 1.0, "bytes")
        check(image, "JPEG progressive time", t("jpeg_progressive"), tools[("cjpeg_progressive", image)][0],
              "cjpeg -q90 -progr.", 1.1, "ms")
        check(image, "JPEG progressive size", b("jpeg_progressive"), tools[("cjpeg_progressive", image)][1],
              "cjpeg -q90 -progr.", 1.0, "bytes")
        check(image, "PNG normal size", b("png_normal"), tools[("optipng", image)][1], "optipng -o2", 1.05, "bytes")
        check(image, "PNG normal time", t("png_normal"), t("libpng_default"), "libpng defaults", 1.0, "ms")
        check(image, "PNG fast time", t("png_fast"), t("libpng_default"), "libpng defaults", 1 / 3, "ms")
        check(image, "PNG fast size", b("png_fast"), b("libpng_default"), "libpng defaults", 1.5, "bytes")
        check(image, "PNG quantized size", b("png_quantized"), tools[("pngquant", image)][1], "pngquant", 1.1, "bytes")
        check(image, "PNG quantized time", t("png_quantized"), tools[("pngquant", image)][0], "pngquant", 1.0, "ms")

    print(f"Median of {args.runs} runs each; OMP_NUM_THREADS=1; load average (1 min) "
          f"{load_before:.2f} at the start, {os.getloadavg()[0]:.2f} at the end, on {os.cpu_count()} cores.")
    print(f"{'image':<12} {'figure':<22} {'ours':>12} {'reference':>12}  {'':<20} {'ratio':>6}  target")
    print("\n".join(rows))
    print(f"\n{targets - failures} of {targets} targets met")


if __name__ == "__main__":
    main()
