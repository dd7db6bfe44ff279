"""The tables of system/monitoring/monitoring.xml: the monitor outputs
(studios) of the control bay, their source selectors and interlocks, the
mixer attributes they select and patch, and the follow rules between them.

A studio's selectors are the buttons "<studio> <selector>" of the control bay
("MonitorA LCR"); the selected selectors' names joined with "+" in selector
order ("LCR+C") name an entry of the patch pool "Monitor Sources", whose
points L, R and C feed the studio's targets. Interlocked selectors combine,
a selector without interlock stands alone. A follower takes the followed
studio's selection through its mappings while its switch is on.
"""

# A studio's mixer parameter: studio, parameter, attribute ("AudioValue" unless named).
MONITOR = "Mixer\\Channels\\Monitor\\Functions\\{}\\Parameters\\{}\\Attributes\\{}"


# Studio -> (selectors [(name, interlock)], targets [(pool point, mixer parameter)]).
STUDIOS = {
    "MonitorA": ([("LCR", 1), ("C", 1), ("USER A", 0), ("USER B", 0)],
                 [("L", "Source L"), ("R", "Source R"), ("C", "Source C")]),
    "MonitorB": ([("LR", 1), ("C", 1), ("USER A", 0), ("USER B", 0)],
                 [("L", "Source L"), ("R", "Source R")]),
    "MonitorHP": ([("LR", 1), ("C", 1), ("USER A", 0), ("USER B", 0)],
                  [("L", "Source L"), ("R", "Source R")]),
}
SELECTION = "Source Selection"
TARGET_ATTRIBUTE = "Value"

# What a two-channel studio applies for a selection of MonitorA: its centre
# joins the left and right.
FOLLOW_A = [("LCR", "LR+C"), ("C", "C"), ("LCR+C", "LR+C"), ("USER A", "USER A"), ("USER B", "USER B")]
# Follower -> [(switch parameter of the follower, followed studio, mappings)].
FOLLOWS = {
    "MonitorB": [("Follow", "MonitorA", FOLLOW_A)],
    "MonitorHP": [("Follow", "MonitorA", FOLLOW_A)],
}
