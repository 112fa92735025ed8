// Turns the parser's flat token stream (opening and closing tokens around their content) into a tree, so
// each element can be drawn with its children.
import type { Token } from './markdown_parser';

export interface MarkdownNode {
  token: Token;
  children: MarkdownNode[];
}

export function buildTree(tokens: readonly Token[]): MarkdownNode[] {
  const root: MarkdownNode[] = [];
  const open: MarkdownNode[][] = [root];
  for (const token of tokens) {
    const siblings = open[open.length - 1]!;
    if (token.nesting === -1) {
      // A closing token without its opening one (never made by the parser) must not empty the stack.
      if (open.length > 1) open.pop();
      continue;
    }
    const node: MarkdownNode = { token, children: [] };
    siblings.push(node);
    if (token.nesting === 1) open.push(node.children);
  }
  return root;
}

/** The text a subtree shows, without markup. */
export function plainText(nodes: readonly MarkdownNode[]): string {
  return nodes
    .map(({ token, children }) =>
      token.type === 'text' || token.type === 'code_inline' ? token.content : plainText(children),
    )
    .join('');
}
