/* Preloaded into the game by scripts/perf.sh to time the start: on the first SDL_RenderPresent it writes
 * the milliseconds since FLOE_PROBE_T0 (wall-clock nanoseconds taken just before the game was started)
 * to the file FLOE_PROBE_OUT, then presents as usual.
 *
 *   cc -shared -fPIC -O2 -o first_present_probe.so bench/first_present_probe.c -ldl
 *   FLOE_PROBE_T0=$(date +%s%N) FLOE_PROBE_OUT=ms.txt LD_PRELOAD=./first_present_probe.so floefight ... */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef void (*PresentFn)(void*);

void SDL_RenderPresent(void* renderer) {
    static PresentFn real = NULL;
    static int presented = 0;
    if (!real) real = (PresentFn)dlsym(RTLD_NEXT, "SDL_RenderPresent");
    if (!presented) {
        presented = 1;
        const char* t0 = getenv("FLOE_PROBE_T0");
        const char* out = getenv("FLOE_PROBE_OUT");
        if (t0 && out) {
            struct timespec now;
            clock_gettime(CLOCK_REALTIME, &now);
            long long ns = (long long)now.tv_sec * 1000000000LL + now.tv_nsec - atoll(t0);
            FILE* f = fopen(out, "w");
            if (f) {
                fprintf(f, "%.1f\n", (double)ns / 1e6);
                fclose(f);
            }
        }
    }
    if (real) real(renderer);
}
