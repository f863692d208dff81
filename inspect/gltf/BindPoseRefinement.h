// The last step of the bind pose recovery: moving bind transforms until every vertex's
// weights agree as closely as they can.
#pragma once

#include <vector>

#include "RigidTransform.h"
#include "SharedVertexFits.h"

namespace inspect {

// Least squares over every tie: the sum, weighted, of the squared distance between the two
// places each tie's weights give their vertex. Levenberg-Marquardt over a small turn and shift
// of each free bone, solved with Eigen's sparse Cholesky factorisation (the system couples only
// bones that share vertices), from `bind` as it stands; bones marked fixed, and bones in no
// tie, stay where they are. A tie's turn that no vertex pins down (vertices on one line) keeps
// its starting value: the damping leaves undetermined directions alone.
void RefineBindPose(const std::vector<WeightLink>& links, const std::vector<bool>& fixed,
                    std::vector<RigidTransform>& bind);

}  // namespace inspect
