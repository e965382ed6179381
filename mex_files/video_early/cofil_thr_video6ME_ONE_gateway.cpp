// MEX gateway of cofil_thr_video6ME_ONE: the early video hard-thresholding stage.
#include "early_routines.h"
#include "video_gateway.h"

namespace cv = cofil::video;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  cv::run_video_gateway(nlhs, plhs, nrhs, prhs, cv::kThrVideoPositions, cv::select_thr_video6ME_ONE,
                        cv::run_thr_video6ME_ONE_variant);
}
