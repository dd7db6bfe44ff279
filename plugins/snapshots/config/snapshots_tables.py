"""The snapshot engine's settings, which content/snapshots.py writes into
system/snapshots/Snapshots.xml.

ACCESS_VIOLATION: how a snapshot file that another reader or writer holds is
waited for: WAIT_TIME milliseconds between TRIAL_COUNT attempts in all.

LEVELS: how many snapshots each level (automation tree) keeps in memory,
in the order the file lists them; a level not listed keeps one. Each name is
a tree of every model's automation description.
"""

from collections import namedtuple

WAIT_TIME = 500
TRIAL_COUNT = 5

Level = namedtuple("Level", "name cache_size")

LEVELS = (
    Level("Config", 1),
    Level("Show", 1),
    Level("Snapshot", 5),
    Level("CueList", 1),
)
