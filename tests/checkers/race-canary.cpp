/*
 * race-canary.cpp --
 *
 *	A known data race, to prove that a race detector run reports races at
 *	all: two threads increment one plain counter without a lock.  The
 *	threads stage expects ThreadSanitizer and helgrind to fail this
 *	program before it trusts their silence on the threads test.
 */

#include <thread>

namespace {

volatile long counter = 0;

void Bump()
{
    for (int i = 0; i < 100000; i++) {
        counter = counter + 1;
    }
}

}  // namespace

int main()
{
    std::thread a(Bump), b(Bump);
    a.join();
    b.join();
    return counter > 0 ? 0 : 1;
}
