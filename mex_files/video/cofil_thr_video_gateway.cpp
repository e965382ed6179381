// MEX gateway of cofil_thr_video: the video hard-thresholding stage.
#include "video_gateway.h"
#include "video_routines.h"

namespace cv = cofil::video;

void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  cv::run_video_gateway(nlhs, plhs, nrhs, prhs, cv::kThrVideoPositions, cv::select_thr_video,
                        cv::run_thr_video_variant);
}
