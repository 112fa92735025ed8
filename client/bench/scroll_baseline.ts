// The scroll test alone on a page with the client's styles and fonts but none of its code: the benchmark's
// baseline for what the client adds over the web view itself. The figures leave through the page title, which
// the benchmark's reference program prints.
import 'virtual:self-hosted-fonts.css';
import '../shell/theme/tokens.css';
import '../shell/theme/base.css';
import { runScrollTest } from '../diag/scroll_test';

void runScrollTest().then((statistics) => {
  document.title = `SCROLL ${JSON.stringify(statistics)}`;
});
