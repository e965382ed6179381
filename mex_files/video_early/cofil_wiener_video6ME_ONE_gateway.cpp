// MEX gateway of cofil_wiener_video6ME_ONE: the early video Wiener stage.
#include "early_routines.h"
#include "video_gateway.h"

namespace cv = cofil::video;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  cv::run_video_gateway(nlhs, plhs, nrhs, prhs, cv::kWienerVideoPositions,
                        cv::select_wiener_video6ME_ONE, cv::run_wiener_video6ME_ONE_variant);
}
