* ZELTAN ranking model: target levels.
* This file is the target model of the multi-criteria analysis for the modelling system that
* is built with ZELTAN (the executable "gams" of the build's modelsys folder). That program
* reads the analysis files of the input folder, scores every scenario by one minus its
* weighted, normalised distance to the target levels and writes the ranking file zeltanMA.txt.
* The method is described in modelsys/README.md of the source tree.
