// Draws a parsed Markdown tree as React elements with the client's own styles. Only the elements listed
// here exist; raw HTML never reaches this point as markup, and images are drawn as their inert description
// so no address in the text is ever fetched.
import type { TFunction } from 'i18next';
import { Image } from 'lucide-react';
import { createElement, Fragment, type ReactNode } from 'react';
import { CodeBlock } from './code_block';
import type { LinkTarget } from './link_rules';
import { AUTOLINK_TEXT, type Token } from './markdown_parser';
import { MarkdownLink } from './markdown_link';
import { buildTree, plainText, type MarkdownNode } from './markdown_tree';

/** Elements drawn as their tag alone, by the token that opens them. */
const PLAIN_ELEMENTS: Record<string, string | undefined> = {
  bullet_list_open: 'ul',
  blockquote_open: 'blockquote',
  thead_open: 'thead',
  tbody_open: 'tbody',
  tr_open: 'tr',
  strong_open: 'strong',
  em_open: 'em',
  s_open: 'del',
};

const TASK_MARKER = /^\[([ xX])\](?:\s+|$)/;

function alignment(token: Token): 'left' | 'center' | 'right' | undefined {
  const match = /text-align:\s*(left|center|right)/.exec(String(token.attrGet('style') ?? ''));
  return match?.[1] as 'left' | 'center' | 'right' | undefined;
}

/** The first text node of a list item's first paragraph, when it starts with a task marker. */
function taskMarker(item: MarkdownNode): { checked: boolean; text: MarkdownNode } | undefined {
  const paragraph = item.children[0];
  const inline = paragraph?.token.type === 'paragraph_open' ? paragraph.children[0] : undefined;
  const first = inline?.token.children?.[0];
  if (inline?.token.type !== 'inline' || first?.type !== 'text') return undefined;
  const match = TASK_MARKER.exec(first.content);
  if (!match) return undefined;
  return { checked: match[1] !== ' ', text: { token: first, children: [] } };
}

class Renderer {
  constructor(
    private readonly targets: readonly LinkTarget[],
    private readonly t: TFunction<'chat'>,
  ) {}

  nodes(nodes: readonly MarkdownNode[], stripped?: MarkdownNode): ReactNode[] {
    return nodes.map((node, index) => this.node(node, index, stripped));
  }

  private inline(token: Token, stripped?: MarkdownNode): ReactNode[] {
    const children = buildTree(token.children ?? []);
    return this.nodes(children, stripped);
  }

  private listItem(node: MarkdownNode, key: number): ReactNode {
    const task = taskMarker(node);
    if (!task) return <li key={key}>{this.nodes(node.children)}</li>;
    return (
      <li key={key} className="md-task">
        <input type="checkbox" checked={task.checked} disabled readOnly tabIndex={-1} />
        {this.nodes(node.children, task.text)}
      </li>
    );
  }

  private node(node: MarkdownNode, key: number, stripped?: MarkdownNode): ReactNode {
    const { token, children } = node;
    const inner = () => this.nodes(children, stripped);
    switch (token.type) {
      case 'inline':
        return <Fragment key={key}>{this.inline(token, stripped)}</Fragment>;
      case 'text':
        if (stripped && token === stripped.token) return token.content.replace(TASK_MARKER, '');
        return token.content;
      case 'softbreak':
        return '\n';
      case 'hardbreak':
        return <br key={key} />;
      case 'paragraph_open':
        // Paragraphs of tight lists are hidden by the parser: their text stands in the item directly.
        return token.hidden ? <Fragment key={key}>{inner()}</Fragment> : <p key={key}>{inner()}</p>;
      case 'heading_open':
        return createElement(`h${Math.min(Number(token.tag.slice(1)) || 1, 4)}`, { key }, inner());
      case 'ordered_list_open': {
        const start = Number(token.attrGet('start') ?? 1);
        return (
          <ol key={key} start={start === 1 ? undefined : start}>
            {inner()}
          </ol>
        );
      }
      case 'list_item_open':
        return this.listItem(node, key);
      case 'hr':
        return <hr key={key} />;
      case 'table_open':
        return (
          <div key={key} className="md-table-frame">
            <table>{inner()}</table>
          </div>
        );
      case 'th_open':
      case 'td_open': {
        // Most cells are not aligned, and an empty style still costs a style write per cell.
        const textAlign = alignment(token);
        return createElement(token.tag, { key, style: textAlign && { textAlign } }, inner());
      }
      case 'fence':
      case 'code_block':
        return (
          <CodeBlock
            key={key}
            language={token.info.trim().split(/\s+/)[0] ?? ''}
            code={token.content.replace(/\n$/, '')}
            t={this.t}
          />
        );
      case 'code_inline':
        return (
          <code key={key} className="md-code-inline">
            {token.content}
          </code>
        );
      case 'link_open':
        if (token.markup === 'linkify' && !AUTOLINK_TEXT.test(plainText(children)))
          return <Fragment key={key}>{inner()}</Fragment>;
        return (
          <MarkdownLink
            key={key}
            href={String(token.attrGet('href') ?? '')}
            targets={this.targets}
            t={this.t}
          >
            {inner()}
          </MarkdownLink>
        );
      case 'image':
        return (
          <span key={key} className="md-image-inert">
            <Image size={14} aria-hidden />
            {plainText(buildTree(token.children ?? [])) || String(token.attrGet('src') ?? '')}
          </span>
        );
      case 'html_block':
      case 'html_inline':
        return token.content;
      default: {
        const tag = PLAIN_ELEMENTS[token.type];
        return tag ? createElement(tag, { key }, inner()) : <Fragment key={key}>{inner()}</Fragment>;
      }
    }
  }
}

export function renderMarkdownTokens(
  tokens: readonly Token[],
  targets: readonly LinkTarget[],
  t: TFunction<'chat'>,
): ReactNode[] {
  return new Renderer(targets, t).nodes(buildTree(tokens));
}
