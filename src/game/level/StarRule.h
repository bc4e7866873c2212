// How many stars a win earns: the drags of the attempt against the level's par (the drag steps
// of its plan), one star fewer for each hint granted. Stateless.
//
// | drags               | no hint | 1 hint | 2+ hints |
// |---------------------|---------|--------|----------|
// | at or under par     | 3       | 2      | 1        |
// | par+1 .. par+SLACK  | 2       | 1      | 1        |
// | more                | 1       | 1      | 1        |
#pragma once

class AutoplayPlan;

class StarRule {
public:
    static constexpr int MAX_STARS = 3;
    // Drags past par that still earn two stars: room for one missed fling and its retry.
    static constexpr int SLACK = 2;
    // A level without a plan is taken as one a single good drag solves.
    static constexpr int PAR_WITHOUT_PLAN = 1;

    // Negative counts are taken as 0.
    static int Stars(int drags, int par, int hintsGranted);
    // The plan's steps that press on an object and drag it (the one who plays them may also
    // wait or hold); PAR_WITHOUT_PLAN when there is no plan.
    static int Par(const AutoplayPlan* plan);
};
