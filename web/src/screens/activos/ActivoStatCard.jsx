import { Contador } from '../common/ListLayout.jsx';

const colores = {
  blue: { card: 'text-blue-400 bg-blue-500/10 border-blue-500/20', bar: 'bg-blue-500' },
  red: { card: 'text-red-400 bg-red-500/10 border-red-500/20', bar: 'bg-red-500' },
  green: { card: 'text-green-400 bg-green-500/10 border-green-500/20', bar: 'bg-green-500' },
  orange: { card: 'text-orange-400 bg-orange-500/10 border-orange-500/20', bar: 'bg-orange-500' },
};

export default function ActivoStatCard({ title, value, change, color }) {
  const c = colores[color] ?? colores.blue;
  return (
    <Contador title={title} value={value} colores={c.card}>
      <p className="mt-1 text-sm">
        {change}
        <span className="text-zinc-400"> vs mes anterior</span>
      </p>
      <div className={`mt-4 h-1 w-full rounded-full ${c.bar}`} />
    </Contador>
  );
}
