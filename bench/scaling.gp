# Draws bench/scaling.dat (written by bench_scaling) into bench/scaling.svg: the cost of a
# frame, of gathering the 3-D view and of loading the scene as the course grows, and the
# cost of a frame as the hub grows. Run by bench/run after the scaling group.
set terminal svg size 1200,420 dynamic font "DejaVu Sans,12" background "white"
set output "bench/scaling.svg"
set multiplot layout 1,3 title "Cost against the size of the world (flat is good)"
set logscale x
set grid
set key top left
set xlabel "course length (times level 0)"
set xtics ("1x" 1, "10x" 10, "100x" 100)
set ylabel "microseconds per frame"
set yrange [0:*]
plot "< grep '^course' bench/scaling.dat" using 2:3 with linespoints lw 2 title "frame (simulation)", \
     "" using 2:4 with linespoints lw 2 title "gathering the 3-D view"
set ylabel "milliseconds"
set logscale y
set yrange [*:*]
stats "< grep '^course' bench/scaling.dat" using 5 nooutput
load1 = STATS_min
plot "< grep '^course' bench/scaling.dat" using 2:5 with linespoints lw 2 title "scene load", \
     "" using 2:(load1 * $2) with lines dt 2 title "linear growth from 1x"
unset logscale y
set yrange [0:*]
set xlabel "hub buildings (times the shipped hub)"
set xtics ("1x" 1, "10x" 10)
set ylabel "microseconds per frame"
plot "< grep '^hub' bench/scaling.dat" using 2:3 with linespoints lw 2 title "frame (simulation)", \
     "" using 2:4 with linespoints lw 2 title "gathering the 3-D view"
unset multiplot
