#include "ranking/ordenar.h"

#include <utility>

namespace ranking {

namespace {

// Middle of a range: (first + last) / 2 rounded to the nearest whole number, a half going to the
// even number (0 and 5 give 2; 3 and 4 give 4).
int middle(int first, int last)
{
    const int sum = first + last;  // indexes are never negative
    const int lo = sum / 2;
    if (sum % 2 == 0 || lo % 2 == 0)
        return lo;
    return lo + 1;
}

// The sort over keys, calling swapRows(i, j) for every exchange so that companions move along.
template <class Key, class Swap>
void quicksort(QVector<Key> &keys, int first, int last, Swap swapRows)
{
    while (first < last) {
        const Key pivot = keys[middle(first, last)];
        int i = first;
        int j = last;
        do {
            while (keys[i] > pivot)
                ++i;
            while (keys[j] < pivot)
                --j;
            if (i <= j) {
                swapRows(i, j);
                ++i;
                --j;
            }
        } while (i <= j);
        // Same order of the two recursive sorts as the plain procedure: left range first, then the
        // right one (the right one is done by the loop to keep the stack short).
        if (first < j)
            quicksort(keys, first, j, swapRows);
        if (i < last)
            first = i;
        else
            break;
    }
}

void resolveBounds(int size, int &first, int &last)
{
    if (first == -1)
        first = 0;
    if (last == -1)
        last = size - 1;
}

bool validRange(int size, int first, int last)
{
    return first >= 0 && last < size && first < last;
}

template <class Key>
void sortVector(QVector<Key> &values, int &first, int &last)
{
    resolveBounds(int(values.size()), first, last);
    if (!validRange(int(values.size()), first, last))
        return;
    quicksort(values, first, last, [&](int i, int j) { std::swap(values[i], values[j]); });
}

template <class Companion>
void sortPairs(QVector<double> &keys, QVector<Companion> &companions, int &first, int &last)
{
    resolveBounds(int(keys.size()), first, last);
    const int size = int(qMin(keys.size(), companions.size()));
    if (!validRange(size, first, last))
        return;
    quicksort(keys, first, last, [&](int i, int j) {
        std::swap(keys[i], keys[j]);
        std::swap(companions[i], companions[j]);
    });
}

}  // namespace

void OrdenarVector(QVector<double> &values, int &first, int &last) { sortVector(values, first, last); }
void OrdenarVector(QVector<double> &values)
{
    int f = -1, l = -1;
    sortVector(values, f, l);
}
void OrdenarVector(QVector<QString> &values, int &first, int &last) { sortVector(values, first, last); }
void OrdenarVector(QVector<QString> &values)
{
    int f = -1, l = -1;
    sortVector(values, f, l);
}

void OrdenarParelles(QVector<double> &keys, QVector<int> &companions, int &first, int &last)
{
    sortPairs(keys, companions, first, last);
}
void OrdenarParelles(QVector<double> &keys, QVector<int> &companions)
{
    int f = -1, l = -1;
    sortPairs(keys, companions, f, l);
}
void OrdenarParelles(QVector<double> &keys, QVector<double> &companions, int &first, int &last)
{
    sortPairs(keys, companions, first, last);
}
void OrdenarParelles(QVector<double> &keys, QVector<double> &companions)
{
    int f = -1, l = -1;
    sortPairs(keys, companions, f, l);
}

}  // namespace ranking
