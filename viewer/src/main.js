// Entry point of the shipped page: starts the viewer on the files packed into it, if any.
import { startViewer, whenPageLoaded } from './startViewer.js';

whenPageLoaded(startViewer);
